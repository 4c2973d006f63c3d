#include "platform/program_runner.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace fenmarch {

bool DetachedProgramRunner::Start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory, std::string* error)
{
    if (program.empty()) {
        if (error)
            *error = "no program given";
        return false;
    }
    // QProcess searches PATH for a bare name; the launcher means a file in the current
    // directory, so it always hands over a path.
    QString path = QString::fromStdString(program);
    if (!path.contains(u'/'))
        path = QDir::current().absoluteFilePath(path);

    QStringList argumentList;
    for (const std::string& argument : arguments)
        argumentList << QString::fromStdString(argument);

    QProcess process;
    process.setProgram(path);
    process.setArguments(argumentList);
    process.setWorkingDirectory(QString::fromStdString(workingDirectory));
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (error)
            *error = process.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace fenmarch
