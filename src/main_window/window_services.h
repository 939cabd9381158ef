// SPDX-License-Identifier: GPL-2.0-or-later
// What the window needs from the desktop: message boxes, clipboard, browser, random source.
#pragma once

#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

namespace quorvel {

class RandomSource;

// Makes the random source; called once, when the window loads, which is when it is seeded.
using RandomFactory = std::function<std::unique_ptr<RandomSource>()>;

enum class DialogIcon { Question, Stop, Exclamation };
enum class Answer { Yes, No };

// Modal message boxes. The window waits for each to be answered before it goes on.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Buttons Yes and No, Yes first and the default.
  virtual Answer Confirm(const QString& title, const QString& prompt, DialogIcon icon) = 0;
  // A single OK button and the information icon.
  virtual void Notify(const QString& title, const QString& prompt) = 0;
  // A failure that stopped a command; a single OK button and the error icon.
  virtual void ShowError(const QString& title, const QString& message) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void Clear() = 0;
  virtual void SetText(const QString& text) = 0;
};

// Opens an address in the user's browser; whether that worked is not looked at.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const QUrl& url) = 0;
};

// Everything the window is built with. The three service objects are not owned and must
// outlive the window.
struct WindowServices {
  Dialogs* dialogs = nullptr;
  Clipboard* clipboard = nullptr;
  UrlOpener* urlOpener = nullptr;
  RandomFactory makeRandom;
  // The data file read by every Generate.
  std::filesystem::path dataFile;
  // Ends the program after Finish; the window has closed itself before.
  std::function<void()> endProgram;
};

}  // namespace quorvel
