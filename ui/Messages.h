#pragma once

#include <QString>
#include <string_view>

class QMessageBox;
class QWidget;

namespace zolu {

enum class MessageKind {
    Refusal, // something was refused or a value was corrected into its range: warning icon
    Notice,  // plain information: information icon
    Error,   // something failed that the player cannot mend here: error icon
};

// Every message box of the game is titled "ZOLU". The box is modal to its
// window but the call returns at once: a message must never hold up socket or
// timer handling in a nested event loop. It deletes itself when dismissed;
// the pointer is for callers (and tests) that want to follow it.
QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, std::string_view text1255);
QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, const char* text1255);
// For texts that are already Unicode (typed into a field, say).
QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, const QString& text);

} // namespace zolu
