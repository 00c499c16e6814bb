// SPDX-License-Identifier: Apache-2.0
#pragma once
// The faces of the window's texts in its language. The Japanese faces (IPA
// Gothic, MS Gothic) draw the ellipsis "…" full width and centred on the
// line, as Japanese text sets it; in an English text it then reads as "⋯".
// An English window's menus and progress texts take the system's Latin face
// first, which draws the Latin letters and the ellipsis on the baseline, and
// keep the Japanese face behind it for what it alone has (a Japanese file
// name). A Japanese window's texts keep their faces untouched.

#include <QFont>

namespace vx31 {

// `font` for a text in the installed language (installLanguage).
QFont fontForLanguage(QFont font);

}  // namespace vx31
