// SPDX-License-Identifier: Apache-2.0
// Two texts of a window: one translated in the catalogue beside it, one
// added later without its translation.
#include <QCoreApplication>

QString closeText() { return QCoreApplication::translate("Texts", "閉じる"); }
QString addedText() { return QCoreApplication::translate("Texts", "新しい項目"); }
