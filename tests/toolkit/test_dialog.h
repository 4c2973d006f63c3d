#pragma once

#include "toolkit/cdialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenmarch::testing {

// A small dialog that exercises every kind of control and exchange row.
struct TestFields {
    std::string first;
    std::string limited; // at most 5 characters
    std::int32_t ticked = 0;
    std::string notes; // several lines, at most 10 characters
    std::string last;
};

enum TestControl {
    IDC_FIRST = 100,
    IDC_LIMITED = 101,
    IDC_TICKED = 102,
    IDC_NOTES = 103,
    IDC_LAST = 104,
    IDC_ACTION = 105,
    IDC_HIDDEN = 106,
    IDC_UNTABBED = 107,
};

class TestDialog : public CDialog {
public:
    TestDialog();

    void OnAction() { calls.push_back("action"); }
    void OnEdited() { calls.push_back("edited"); }
    void OnCancel() override
    {
        calls.push_back("cancel");
        CDialog::OnCancel();
    }

    TestFields fields;
    std::vector<std::string> calls;
};

} // namespace fenmarch::testing
