#pragma once

// Hand-written stand-ins for the panel and the side-effect interfaces, shared by the proxy
// and launch tests.

#include "config/message_boxes.h"
#include "config/panel.h"
#include "config/services.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fenmarch::testing {

// Records every message and answers from a script (OK once the script runs out).
class ScriptedMessages final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        int type;
        bool operator==(const Shown&) const = default;
    };

    std::vector<Shown> shown;
    std::deque<int> answers;
    std::function<void(const std::string&)> onShow; // runs while the box is "open"

    int Show(const std::string& text, int type) override
    {
        shown.push_back({text, type});
        if (onShow)
            onShow(text);
        if (answers.empty())
            return kAnswerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records every start; succeeds unless told to fail.
class RecordingRunner final : public ProgramRunner {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDirectory;
        bool operator==(const Started&) const = default;
    };

    std::vector<Started> started;
    std::string failWith; // non-empty: every start fails with this reason

    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory, std::string* error) override
    {
        if (!failWith.empty()) {
            *error = failWith;
            return false;
        }
        started.push_back({program, arguments, workingDirectory});
        return true;
    }
};

// The panel's five fields, with every transfer counted; UpdateData(true) reads nothing back.
class FakePanel final : public Panel {
public:
    PanelFields fields;
    std::vector<bool> transfers; // the argument of each UpdateData call

    PanelFields& Fields() override { return fields; }
    bool UpdateData(bool saveAndValidate) override
    {
        transfers.push_back(saveAndValidate);
        return true;
    }
    void UpdateAutoLaunchButton() override {}
    void UpdateAutoAddressButton() override {}
};

// The launcher's side effects with fake messages, a fake runner and the real file system.
struct FakeServices {
    FakeServices() = default;
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    ScriptedMessages messages;
    RecordingRunner programs;
    AtomicFileReplacer files;
    Services services{messages, programs, files};
};

} // namespace fenmarch::testing
