// Writes pictures of the window pieces (splash, image buttons, history) as PNG
// files into the folder given on the command line, for a person to look at.
// Run through tools/ui-shots.sh.

#include "cards/BuiltInSets.h"
#include "cards/Cards.h"
#include "cards/HistoryModel.h"
#include "cards/ui/History.h"
#include "lobby/ui/LoadingForm.h"
#include "ui/FramelessWindow.h"
#include "ui/ImageButton.h"
#include "ui/WindowArt.h"
#include "ui/shots/ShotFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

using namespace zolu;

namespace {

bool Save(QWidget& widget, const QDir& out, const QString& name) {
    return shots::SaveShot(widget, out.filePath(name));
}

// Sends only a left-button press at the button's centre, with no release, so the button is still
// held down when the picture is taken.
void Press(ImageButton& button) {
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
}

// Only look 2 writes a config; for look 1 the path names a file that does not exist.
bool Splash(const QDir& out, int look) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Configs.ini"));
    if (look == 2) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("\"ZOLUSKIN=2\"\r\n");
    }
    LoadingForm splash(path);
    // The splash is a local object, so it must not delete itself when closed.
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.show();
    return Save(splash, out, QStringLiteral("splash_look%1.png").arg(look));
}

// Three rows of buttons: up, held down and disabled, on the look's background.
bool Buttons(const QDir& out, int look) {
    FramelessWindow window;
    // Wide enough for three 96-pixel buttons at x 96, 202 and 308, the last ending at 404.
    window.setFixedSize(420, 190);
    window.SetBackground(art::WindowBackground(look, window.size(), QStringLiteral("Buttons")));
    // The title bar's close and minimise buttons get the look's pictures too, so the shot shows
    // them beside the rows.
    ImageButton* close = window.AddCloseButton(QStringLiteral("XButton"));
    ImageButton* minimise = window.AddMinimiseButton(QStringLiteral("MinButton2"));
    const art::ButtonPictures closePics = art::CloseButton(look);
    const art::ButtonPictures minPics = art::MinimiseButton(look);
    close->SetPictures(closePics.up, closePics.down, closePics.dis);
    minimise->SetPictures(minPics.up, minPics.down, minPics.dis);

    const QStringList captions = {QStringLiteral("Host"), QStringLiteral("Connect"),
                                  QStringLiteral("Disconnect")};
    const QStringList states = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("disabled")};
    const art::LookColors colours = art::ColorsOf(look);
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(states[row], &window);
        // Rows sit at y 44, 88 and 132: up, down and disabled.
        label->setGeometry(20, 44 + row * 44, 70, 30);
        // The state labels use the look's text colour.
        label->setStyleSheet(
            QStringLiteral("color: %1; font: bold 12px 'DejaVu Sans';").arg(colours.text.name()));
        for (int col = 0; col < 3; ++col) {
            auto* button = new ImageButton(&window);
            const art::ButtonPictures pics = art::TextButton(look, captions[col], QSize(96, 30));
            button->SetPictures(pics.up, pics.down, pics.dis);
            button->move(96 + col * 106, 44 + row * 44);
            if (row == 2) button->SetEnabled(false);
        }
    }
    window.show();
    const auto buttons = window.findChildren<ImageButton*>();
    // Only buttons at y 88, the second row, are pressed, which gives the down row.
    for (ImageButton* button : buttons)
        if (button->y() == 88) Press(*button);
    return Save(window, out, QStringLiteral("buttons_look%1.png").arg(look));
}

// Look 2 switches to the built-in RealOne set and gets its own background and close button
// pictures; look 1 keeps what History starts with.
bool HistoryShot(const QDir& out, int look) {
    Cards cards;
    if (look == 2) cards.SetActiveSet(BuiltInSet(BuiltIn::RealOne));
    HistoryModel model;
    History history(model, cards);
    if (look == 2) {
        history.SetBackground(art::WindowBackground(2, history.size(), QStringLiteral("Action History")));
        const art::ButtonPictures pics = art::CloseButton(2);
        history.CloseHistoryCMD()->SetPictures(pics.up, pics.down, pics.dis);
    }
    history.ResetHistoryCards();
    history.AddCard(HistoryModel::kGameOverCard, "Game Over", true);
    history.AddCard(27, "Dana", false);
    history.AddCard(40, "Starting Card", true);
    history.AddCard(5, "Bot 2", false);
    history.AddCard(49, "\xF9\xEC\xE5\xED", false); // a Hebrew name in Windows-1255
    history.AddCard(57, "Avigail-the-very-long-name", false);
    history.AddCard(12, "Dana", false);
    // Look 2 is shown scrolled back one place, so the end-of-game card is in view.
    if (look == 2) history.Scroller()->setValue(1);
    history.show();
    return Save(history, out, QStringLiteral("history_look%1.png").arg(look));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<QDir> folder = shots::OutputFolder(argc, argv);
    if (!folder) return 1;
    const QDir& out = *folder;
    // What the start-up pays for the window pictures: both splashes, the history
    // background and a button set for each of the 39 buttons of a look.
    QElapsedTimer clock;
    // Only the painting calls are timed; their pictures are thrown away.
    clock.start();
    for (int look : {1, 2}) {
        art::SplashPicture(look);
        art::WindowBackground(look, QSize(History::kWidth, History::kHeight),
                              QStringLiteral("Action History"));
        // TextButton here gets no size, unlike the 96 by 30 buttons of Buttons.
        for (int i = 0; i < 39; ++i)
            art::TextButton(look, QStringLiteral("Button %1").arg(i));
    }
    std::printf("painted both looks' splash, history background and 39 buttons each in %lld ms\n",
                static_cast<long long>(clock.elapsed()));

    bool ok = true;
    // Each look gets all three pictures, and a failure does not skip the rest.
    for (int look : {1, 2}) {
        ok = Splash(out, look) && ok;
        ok = Buttons(out, look) && ok;
        ok = HistoryShot(out, look) && ok;
    }
    // Exit status 0 only when every picture was saved.
    return ok ? 0 : 1;
}
