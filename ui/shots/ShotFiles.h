#pragma once

// For the programs that draw windows into PNG files for a person to look at.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace zolu::shots {

// Writes what the widget shows into `path` and says so ("wrote" or "FAILED").
inline bool SaveShot(QWidget& widget, const QString& path) {
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The folder named first on the command line, else `fallback`, made when it is
// missing; nothing (and a message) when it cannot be made.
inline std::optional<QDir> OutputFolder(int argc, char** argv, const QString& fallback = QDir::currentPath()) {
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : fallback);
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return std::nullopt;
    }
    return out;
}

} // namespace zolu::shots
