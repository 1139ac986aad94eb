#include "AccessibleRoles.h"

#include <QAccessibleWidget>

#include "Label.h"
#include "RasterView.h"
#include "SpriteView.h"
#include "TForm1.h"

namespace {

QAccessibleInterface* Create(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Called once for each class up the object's hierarchy: answer for its own class only.
    if (!widget || className != QLatin1String(object->metaObject()->className())) return nullptr;
    if (qobject_cast<TForm1*>(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<Label*>(widget)) return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (qobject_cast<RasterView*>(widget) || qobject_cast<SpriteView*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void AccessibleRoles::Install()
{
    QAccessible::installFactory(Create);  // a factory already installed is not added again
}
