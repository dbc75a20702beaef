#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>

namespace zun::ui {

// One element of a screen and the name the screen gives it. The members of a widget are named
// for what they show; the screen's own names live on as object names, by which stylesheets,
// scripts, the automation hook and the tests find the elements. Each widget keeps them in one
// table, handed to nameObjects once its elements exist.
struct ObjectName {
    QObject* object;
    const char* name;
};

// Sets each object's name; an element not made (null) is skipped.
inline void nameObjects(std::initializer_list<ObjectName> names) {
    for (const ObjectName& n : names) {
        if (n.object != nullptr) {
            n.object->setObjectName(QString::fromLatin1(n.name));
        }
    }
}

}  // namespace zun::ui
