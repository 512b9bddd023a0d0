// The registration program this machine lacks. It takes the three command lines the
// registration tool shows:  <file>  registers,  /u <file>  unregisters,  /?  prints the help.
// Results go to standard output, failures to standard error with a non-zero exit status.
#include "tools/ctlsetup/regsvr/ControlList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitStatus { kDone = 0, kFailed = 1, kBadCommandLine = 2 };

QString Usage(const QString& name, const QString& listFile) {
    return QStringLiteral("Usage: %1 \"<control file>\"      register the control file\n"
                          "       %1 /u \"<control file>\"   unregister it\n"
                          "       %1 /?                    show this help\n"
                          "Registered control files are listed in %2\n")
        .arg(name,
             listFile.isEmpty() ? QStringLiteral("(no list: the user's data folder is unknown)") : listFile);
}

bool IsOption(const QString& argument, QLatin1String option) {
    return argument.compare(option, Qt::CaseInsensitive) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const QString name = QFileInfo(arguments.takeFirst()).fileName();
    const zoluregsvr::ControlList list(zoluregsvr::ControlList::DefaultListFile());

    QTextStream out(stdout);
    QTextStream err(stderr);

    if (arguments.size() == 1 && arguments[0] == QLatin1String("/?")) {
        out << Usage(name, list.ListFile());
        return kDone;
    }

    zoluregsvr::ControlList::Outcome outcome;
    if (arguments.size() == 2 && IsOption(arguments[0], QLatin1String("/u")))
        outcome = list.Unregister(arguments[1]);
    else if (arguments.size() == 1 && !IsOption(arguments[0], QLatin1String("/u")) && !arguments[0].isEmpty())
        outcome = list.Register(arguments[0]);
    else {
        err << Usage(name, list.ListFile());
        return kBadCommandLine;
    }

    (outcome.ok ? out : err) << outcome.message << '\n';
    return outcome.ok ? kDone : kFailed;
}
