// Paints the lobby's online pieces, filled with sample games and news, to PNG
// files for a person to look at: zolu_online_shots <folder>. Nothing is fetched.
#include "common/Text1255.h"
#include "registry/ui/Closer.h"
#include "registry/ui/NewsBox.h"
#include "registry/ui/SearchPanel.h"
#include "ui/FramelessWindow.h"
#include "ui/WindowArt.h"
#include "ui/shots/ShotFiles.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

using namespace zolu;

// Sample text is written as UTF-8 in the source and turned into the wire encoding, the form in
// which the panel receives games and news.
std::string W(const char* utf8) {
    return ToWire(QString::fromUtf8(utf8));
}

// The three lists get parallel entries, so row i's name, address and details belong to one game.
// The three one-byte strings are placed between the pieces of each details text.
GamesListing SampleGames() {
    const std::string F = "\xA9", R = "\xAE", N = "\xBF";
    GamesListing listing;
    const auto add = [&](const std::string& name, const std::string& ip, const std::string& details) {
        listing.GamesList.push_back(name);
        listing.GameIPList.push_back(ip);
        listing.GamesDataList.push_back(details);
    };
    add(W("השולחן של דני"), "84.22.10.7:20000",
        "1.09a" + F + "3" + F + "6" + F + W("דני") + N + "Bob" + N + W("שרה") + N + F + "a" + R);
    add("Friday Night ZOLU", "192.0.2.44:20001",
        "1.09a" + F + "2" + F + "8" + F + "Maya" + N + "Tom" + N + F + "None" + R);
    add("Game 1", "198.51.100.3:20000", "1.09a" + F + "1" + F + "4" + F + "Kim" + N + F + "b" + R);
    add("Beginners welcome", "203.0.113.9:21000",
        "1.09a" + F + "5" + F + "8" + F + "Ann" + N + "Ben" + N + "Cal" + N + "Dov" + N + "Eli" + N + F +
            "None" + R);
    return listing;
}

// Both addresses are http ones, so the page and forum buttons come out enabled. The text mixes CR
// LF lines with Hebrew.
News SampleNews() {
    return {"http://zolu.example/", "http://zolu.example/zoluforum/",
            "Welcome to ZOLU!\r\n\r\nVersion 1.09a is out: faster dealing and two new skins.\r\n"
            "Tournament this Friday at 21:00 - look for \"Friday Night ZOLU\" in the games list.\r\n" +
                W("ברוכים הבאים! משחק טוב לכולם.") + "\r\n"};
}

// Returns SaveShot's result, which main folds into its exit code.
bool Save(QWidget& widget, const QString& path) {
    QApplication::processEvents(); // layouts settle on posted events
    return zolu::shots::SaveShot(widget, path);
}

} // namespace

// The exit code is 2 without a folder argument, 1 when any shot fails to save, and 0 otherwise.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    bool ok = true;

    // Each look gets a fresh window, panel and box, so nothing set for look 1 carries into look
    // 2's shots.
    for (const int look : {1, 2}) {
        const QSize size(800, 330);
        FramelessWindow window;
        window.resize(size);
        window.SetBackground(art::WindowBackground(look, size, "ZOLU"));
        window.AddCloseButton("XButton");
        window.AddMinimiseButton("MinButton2");

        auto* panel = new SearchPanel(RegistryEndpoint{}, &window);
        // The opener reports success without opening anything, so no browser can start while shots
        // are taken.
        auto* news = new NewsBox(&window, [](const QUrl&) { return true; });
        panel->AttachNewsBox(*news);
        panel->SetLook(look);
        news->SetLook(look);
        auto* row = new QHBoxLayout;
        row->addWidget(panel, 5);
        row->addWidget(news, 4);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(10, 34, 10, 10);
        layout->addLayout(row);

        panel->ShowGames(SampleGames());
        panel->SetSearchStatus(kSearchFinishedStatus);
        // Selecting row 0 fills the details list through currentRowChanged, which ShowGames had
        // blocked while refilling.
        panel->GamesList()->setCurrentRow(0);
        panel->ShowNews(SampleNews());
        window.show();
        ok &= Save(window, folder.filePath(QString("online-look%1.png").arg(look)));

        // The second shot shows both loading states at once: the box's connecting text and the
        // search button's cancel pictures.
        news->ReloadNews();
        panel->SearchGamesCMDClick(); // searching: the cancel pictures
        ok &= Save(window, folder.filePath(QString("online-look%1-loading.png").arg(look)));
        // The third shot shows both error states together.
        news->NewsError();
        panel->CancelSearchGames();
        panel->SetSearchStatus(kConnectionErrorStatus);
        ok &= Save(window, folder.filePath(QString("online-look%1-errors.png").arg(look)));

        // Both intervals are an hour, so the window neither times out nor unloads while it is
        // painted. Its wait callback returns false, so it shows the state it has while a
        // withdrawal is pending.
        Closer closer([] { return false; }, [] {}, nullptr,
                      Closer::Intervals{std::chrono::hours(1), std::chrono::hours(1)}, look);
        closer.show();
        ok &= Save(closer, folder.filePath(QString("closer-look%1.png").arg(look)));
    }
    return ok ? 0 : 1;
}
