#pragma once

#include "browser/browser_dialogs.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace fenmarch::testing {

// Records the errors the browser would show and the questions it would ask, which it
// answers with `answer`.
class RecordingMessages final : public MessagePresenter {
public:
    void showError(QWidget*, const QString& text) override { errors.append(text); }
    bool confirm(QWidget*, const QString& question) override
    {
        questions.append(question);
        return answer;
    }
    QStringList errors;
    QStringList questions;
    bool answer = true;
};

// Answers every request for a directory with `answer` (empty: the player cancelled).
class FixedChooser final : public DirectoryChooser {
public:
    QString chooseDirectory(QWidget*, const QString&, const QString&) override
    {
        ++asked;
        return answer;
    }
    QString answer;
    int asked = 0;
};

// Records each file a Join would write instead of writing it.
class NoFiles final : public FileReplacer {
public:
    bool Replace(const std::string& path, std::string_view bytes, std::string*) override
    {
        writes.emplace_back(path, bytes);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> writes;
};

// Counts the programs a Join would start instead of starting them.
class NoPrograms final : public ProgramRunner {
public:
    bool Start(const std::string&, const std::vector<std::string>&, const std::string&,
               std::string*) override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

} // namespace fenmarch::testing
