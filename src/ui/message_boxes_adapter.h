#pragma once

#include "config/message_boxes.h"
#include "toolkit/message_box.h"

namespace fenmarch {

// The operations' message boxes, shown through the toolkit's AfxMessageBox.
class ToolkitMessageBoxes final : public MessageBoxes {
public:
    int Show(const std::string& text, int type) override
    {
        return AfxMessageBox(text, static_cast<unsigned>(type));
    }
};

} // namespace fenmarch
