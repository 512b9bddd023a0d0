/*
 * Helpers for lobby tests. RecordingTableWindow notes each show and hide the lobby asks for, and
 * OpenMessages and CloseMessages read and dismiss its message boxes. LobbyCopy builds settings,
 * config, timers and random before the session, and the session before the lobby that uses it. A
 * test builds one LobbyCopy, drives its lobby, and reads Status, sounds and tableWindow.
 */
#pragma once

// One copy of the program's lobby over a real session on loopback, with
// hand-driven table timers and a table window that only records.

#include "common/Text1255.h"
#include "game/ManualTimers.h"
#include "game/net/GameSession.h"
#include "lobby/ui/PreGame.h"
#include "net/tests/WaitFor.h"
#include "options/ui/FilteredLineEdit.h"
#include "ui/ImageButton.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zolu::testing_lobby {

inline const char* const kLoopback = "127.0.0.1";

using test_support::WaitFor;

class RecordingTableWindow final : public TableWindowLink {
  public:
    void ShowTable() override {
        shown = true;
        log.push_back("show");
    }
    void HideTable() override {
        shown = false;
        log.push_back("hide");
    }
    bool shown = false;
    std::vector<std::string> log;
};

// The message boxes the lobby has up, by text.
inline std::vector<std::string> OpenMessages(QWidget& parent) {
    std::vector<std::string> texts;
    for (QMessageBox* box : parent.findChildren<QMessageBox*>())
        if (box->isVisible()) texts.push_back(box->text().toStdString());
    return texts;
}

inline void CloseMessages(QWidget& parent) {
    for (QMessageBox* box : parent.findChildren<QMessageBox*>())
        box->close();
    // Flushes deferred deletions, so boxes that delete themselves on close are gone before the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct LobbyCopy {
    explicit LobbyCopy(LobbyPeers extra = {}) {
        TransportConfig transport;
        transport.localAddress = QHostAddress(QString::fromLatin1(kLoopback));
        session = std::make_unique<GameSession>(
            settings, config.Options,
            GameSession::Parts{
                .timers = timers, .random = random, .transport = transport, .localAddresses = {}});
        LobbyPeers peers = std::move(extra);
        // Replaces any playSound in extra, so every sound the lobby plays is recorded by name.
        peers.playSound = [this](const std::string& name) { sounds.push_back(name); };
        lobby = std::make_unique<PreGame>(*session, settings, config, std::move(peers));
        lobby->SetTableWindow(&tableWindow);
        lobby->ResetConnection();
        lobby->show();
    }
    ~LobbyCopy() {
        // The lobby goes first, and deferred deletions run while the session and settings still
        // exist.
        lobby.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SetName(const char* name) { lobby->UserNameTXT()->setText(FromWire(name)); }
    std::string Status() const { return lobby->ConnectionStatus()->text().toStdString(); }
    // True only when both fields are disabled.
    bool FieldsLocked() const { return !lobby->UserNameTXT()->isEnabled() && !lobby->IPText()->isEnabled(); }
    bool DisconnectShowsCancel() const {
        // Equal cache keys mean the two up pictures are the same pixmap, so this tells which
        // picture set the button shows.
        return lobby->DisconnectCMD()->PicUp().cacheKey() == lobby->CancelButton()->PicUp().cacheKey();
    }
    bool DisconnectShowsDisconnect() const {
        return lobby->DisconnectCMD()->PicUp().cacheKey() == lobby->DisconnectButton()->PicUp().cacheKey();
    }

    GameSettings settings;
    ConfigModel config;
    ManualTimers timers;
    SeededRandom random{11};
    std::unique_ptr<GameSession> session;
    RecordingTableWindow tableWindow;
    std::vector<std::string> sounds;
    std::unique_ptr<PreGame> lobby;
};

} // namespace zolu::testing_lobby
