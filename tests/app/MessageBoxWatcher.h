#pragma once

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Waits, from a timer, for the next message box of the running program; records what it shows
// and what the rest of the program looks like meanwhile, then presses its OK button.
class MessageBoxWatcher {
public:
    struct Seen {
        bool shown = false;
        QString title;
        QString text;
        QString shownText;  // what the box's label shows, as a screen reader reads it out
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool hasParent = true;
        bool whileOpen = false;  // what the check given to Watch() answered while the box was open
    };

    MessageBoxWatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    }

    // Starts watching; the box is expected to open within the next few seconds.
    void Watch(std::function<bool()> checkWhileOpen = {})
    {
        seen_ = Seen {};
        polls_ = 0;
        check_ = std::move(checkWhileOpen);
        timer_.start();
    }

    const Seen& Result()
    {
        timer_.stop();
        return seen_;
    }

private:
    void Poll()
    {
        if (++polls_ > 500) {
            timer_.stop();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer_.stop();
        seen_.shown = true;
        seen_.title = box->windowTitle();
        seen_.text = box->text();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != box->text()) continue;
            if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label))
                seen_.shownText = shown->text(QAccessible::Name);
        }
        seen_.icon = box->icon();
        seen_.buttons = static_cast<int>(box->buttons().size());
        seen_.hasParent = box->parentWidget() != nullptr;
        seen_.whileOpen = check_ ? check_() : false;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    QTimer timer_;
    Seen seen_;
    int polls_ = 0;
    std::function<bool()> check_;
};
