#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in Japanese, to match the rest of the window.

#include <QCoreApplication>

class QTranslator;

namespace vx31 {

// Loads Qt's Japanese translation from Qt's translations folder and installs
// it on the application, which owns it. Null when the translation is not
// installed (Qt's texts then stay English; nothing else changes).
QTranslator* installQtJapanese(QCoreApplication& app);

}  // namespace vx31
