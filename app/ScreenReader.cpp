#include "ScreenReader.h"

#include <QAccessible>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

namespace ScreenReader {

void Announce(QWidget* window, const QString& text)
{
    if (!window || !QAccessible::isActive()) return;  // no screen reader listens
    QWidget* focused = window->focusWidget();
    if (!focused || !window->isActiveWindow()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(focused, text);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#else
    // Before Qt 6.8 there are no announcements. Orca reads out a new description of the focused
    // control, as the description's text that comes with the change; but Qt 6.4 sends the
    // control itself in place of that text, which Orca cannot read. So the change is told here
    // as AT-SPI tells it, on Qt's own connection to the accessibility bus and on the path by
    // which Qt publishes the control. The control's description itself is left as it is.
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focused);
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!control || !bus.isConnected()) return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
                         + QString::number(QAccessible::uniqueId(control));
    QDBusMessage change = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    change << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
    bus.send(change);
#endif
}

}  // namespace ScreenReader
