// SPDX-License-Identifier: GPL-2.0-or-later
// The window's two type faces with the fallbacks used where they are not installed.
#pragma once

#include <QFont>
#include <QStringList>

namespace quorvel {

// "Consolas", else Inconsolata, else DejaVu Sans Mono; always fixed pitch.
QFont ConsolasFont(qreal points);
// Those faces, best first.
QStringList ConsolasFaces();
// The font as ConsolasFont makes it, from the given faces only: fixed pitch, and a face wider
// than Consolas narrowed to its advance.
QFont FixedPitchFont(const QStringList& faces, qreal points);
// "Arial Narrow", else Liberation Sans Narrow.
QFont ArialNarrowFont(qreal points);

// Makes the faces built into the program (Liberation Sans Narrow in the Windows build, where
// Arial Narrow comes only with Office) known to the application; returns their family names,
// none where the build carries no face. Called once, after the QGuiApplication is made.
QStringList LoadBuiltInFaces();

}  // namespace quorvel
