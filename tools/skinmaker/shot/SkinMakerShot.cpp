// Grabs the skin maker's window to a PNG (see tools/screenshots.sh):
//   zolu_skinmaker_shot OUT.png SKINSFOLDER [SECTION]
// A sample picture is put into the first slot and a save without a name is
// tried, so the grab shows a loaded preview and the log.
#include "../SkinMakerWindow.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <cstdio>

namespace {

QImage SamplePicture() {
    QImage picture(64, 92, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 64, 92);
    shade.setColorAt(0, QColor(250, 140, 40));
    shade.setColorAt(1, QColor(170, 40, 90));
    p.fillRect(picture.rect(), shade);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QPointF(32, 46), 20, 20);
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png SKINSFOLDER [SECTION]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString sample = QDir(folder).filePath(QStringLiteral("sample.jpg"));
    if (!SamplePicture().save(sample)) return 1;
    skinmaker::SkinMakerWindow window(folder);
    window.SetPictureChooser([sample](QWidget*, const QString&) { return sample; });
    window.ChoosePicture(0);
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("SAVEcmd"))->click();
    if (argc > 3) window.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(std::atoi(argv[3]));
    // Let the folder view fill itself before the grab.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QFile::remove(sample);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) return 1;
    std::printf("%s\n", argv[1]);
    return 0;
}
