// SPDX-License-Identifier: GPL-2.0-or-later
// The window's two type faces with the fallbacks used where they are not installed.
#pragma once

#include <QFont>

namespace quorvel {

// "Consolas", else Inconsolata, else DejaVu Sans Mono; always fixed pitch.
QFont ConsolasFont(qreal points);
// "Arial Narrow", else Liberation Sans Narrow.
QFont ArialNarrowFont(qreal points);

}  // namespace quorvel
