#pragma once

#include <QString>
#include <QWidget>

// A one-line caption, opaque in the window colour, that resizes to its text whenever the caption
// changes, keeping its left and top edges. It never wraps and never takes the focus.
class Label final : public QWidget {
    Q_OBJECT
public:
    Label(const QString& caption, const QFont& font, QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString caption_;
};
