/*
 * Creates the game's message boxes without blocking. Each overload ends in the QString one, which
 * picks the icon from the kind, makes a self-deleting box and shows it. Narrow texts are first
 * turned into Unicode by FromWire.
 */
#include "ui/Messages.h"

#include "common/Text1255.h"

#include <QMessageBox>

namespace zolu {

QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, const QString& text) {
    const auto icon = kind == MessageKind::Refusal ? QMessageBox::Warning
                      : kind == MessageKind::Error ? QMessageBox::Critical
                                                   : QMessageBox::Information;
    auto* box = new QMessageBox(icon, QStringLiteral("ZOLU"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Texts come from peers and files: never let them be read as markup.
    box->setTextFormat(Qt::PlainText);
    // With no parent there is no window to be modal to, so the box is modal to the whole
    // application instead.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
    return box;
}

QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, std::string_view text1255) {
    return ShowZoluMessage(parent, kind, FromWire(text1255));
}

QMessageBox* ShowZoluMessage(QWidget* parent, MessageKind kind, const char* text1255) {
    // A null pointer is passed on as an empty view rather than being read.
    return ShowZoluMessage(parent, kind, std::string_view(text1255 ? text1255 : ""));
}

} // namespace zolu
