/*
 * Decides at start-up whether the splash shows look 2, by reading the first record of the
 * configuration file, and runs the lobby's load steps. StartUp moves through its stages one way:
 * NotStarted, SplashShown, LobbyLoading, LobbyShown, NewsRequested. Each timer callback checks
 * that it is still in its own stage, so a late or repeated call does nothing. RunLobbyLoad fills
 * in the settings and calls its hooks in a fixed order, skipping any that are unset, and shows the
 * lobby last.
 */
#include "lobby/ui/StartUp.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace zolu {

namespace {
// A first record longer than this is not the look record anyway.
constexpr qint64 kFirstRecordLimit = 64 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Trims spaces only, not tabs as IsBlank does: "  2 " gives "2", and a text of nothing but spaces
// gives an empty string.
std::string TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

template <typename F> void Call(const F& hook) {
    if (hook) hook();
}
} // namespace

// Nullopt when the file cannot be opened or is empty. A quoted record is the text between its
// quotes, or the rest of the read data when the closing quote is missing. Otherwise the record
// runs up to the first comma or line break, without leading or trailing blanks. For example
// `"ZOLUSKIN= 2",x` gives `ZOLUSKIN= 2`.
std::optional<std::string> ReadFirstRecord(const QString& configsPath) {
    QFile file(configsPath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.read(kFirstRecordLimit);
    if (data.isEmpty()) return std::nullopt;

    std::string_view text(data.constData(), static_cast<std::size_t>(data.size()));
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] == '"') {
        const std::size_t end = text.find('"', pos + 1);
        return std::string(
            text.substr(pos + 1, end == std::string_view::npos ? std::string_view::npos : end - pos - 1));
    }
    std::size_t end = text.find_first_of(",\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view field = text.substr(pos, end - pos);
    while (!field.empty() && IsBlank(field.back()))
        field.remove_suffix(1);
    return std::string(field);
}

bool SplashShowsLook2(const std::optional<std::string>& firstRecord) {
    static constexpr std::string_view kKey = "ZOLUSKIN=";
    if (!firstRecord || !firstRecord->starts_with(kKey)) return false;
    // "ZOLUSKIN= 2 " trims to "2" and gives true; "ZOLUSKIN=12" gives false.
    return TrimSpaces(std::string_view(*firstRecord).substr(kKey.size())) == "2";
}

ScheduleOnce QtScheduleOnce(QObject* context) {
    QPointer<QObject> guard(context);
    return [guard](int milliseconds, std::function<void()> action) {
        // Once the context is gone, the action is dropped and never runs.
        if (!guard) return;
        QTimer::singleShot(milliseconds, guard.data(), std::move(action));
    };
}

StartUp::StartUp(Steps steps, ScheduleOnce schedule)
    : steps_(std::move(steps)), schedule_(std::move(schedule)) {}

void StartUp::Begin() {
    // Only the first call starts anything.
    if (stage_ != Stage::NotStarted) return;
    stage_ = Stage::SplashShown;
    Call(steps_.showSplash);
    schedule_(kSplashDelayMs, [this] { SplashTimer(); });
}

void StartUp::SplashTimer() {
    if (stage_ != Stage::SplashShown) return;
    stage_ = Stage::LobbyLoading;
    // The splash stays up while every window is being built behind it.
    Call(steps_.loadLobby);
    stage_ = Stage::LobbyShown;
    Call(steps_.closeSplash);
    schedule_(kNewsDelayMs, [this] { NewsTimer(); });
}

void StartUp::NewsTimer() {
    if (stage_ != Stage::LobbyShown) return;
    stage_ = Stage::NewsRequested;
    Call(steps_.afterShown);
    Call(steps_.reloadNews);
}

void RunLobbyLoad(GameSettings& settings, TableWideValues& values, const QString& dataDir,
                  const LobbyLoadHooks& hooks) {
    // The lobby stays hidden until the very end: it is created hidden.
    settings.WholeSkin = 1;
    settings.GameVersion = "1.09a";
    if (hooks.showVersion) hooks.showVersion("Version: " + settings.GameVersion);
    settings.CurrentSkin = 1;
    Call(hooks.readySearchPanel);
    values.SeatLabelColor = kSeatLabelColorLook1;
    Call(hooks.createSupportWindows);
    Call(hooks.openGame);

    // Becomes true only when at least one non-empty address was listed; selectFirstIP is called
    // below only then.
    bool anyAddress = false;
    if (hooks.localAddresses) {
        for (const std::string& address : hooks.localAddresses()) {
            if (address.empty()) continue;
            anyAddress = true;
            if (hooks.addToIPList) hooks.addToIPList(address);
        }
    }

    settings.MaxPlayers = 8;
    Call(hooks.resetConnection);
    Call(hooks.createHiddenWindows);

    // An unset loadConfigs counts as no look read, so the program opens in look 2.
    const bool wholeSkinSeen = hooks.loadConfigs ? hooks.loadConfigs() : false;
    if (!wholeSkinSeen) {
        // No look in the file: the program opens in look 2.
        settings.WholeSkin = 2;
        if (hooks.changeWholeSkin) hooks.changeWholeSkin(2);
        if (hooks.selectWholeSkinEntry) hooks.selectWholeSkinEntry(2);
    }

    Call(hooks.copyIPListToOptions);
    Call(hooks.prepareTable);
    if (anyAddress) Call(hooks.selectFirstIP);
    Call(hooks.clearSeatNames);
    if (hooks.setSoundsDir)
        hooks.setSoundsDir(QDir(dataDir).filePath(QStringLiteral("Sounds")) + QLatin1Char('/'));
    values.UnpublishDone = true;
    Call(hooks.showLobby);
    Call(hooks.playLoadingSound);
}

} // namespace zolu
