#pragma once

/// Which reply of the module the conversation waits for, and what it does with
/// it. Owned by the capture session; the logic that opens the port, fills the
/// frame and takes transfers reads and sets these.
struct AwaitedReply {
    bool Flag_Kennung = false;    ///< an identification reply is awaited
    bool Flag_HW_Test = false;    ///< an input-test reply is awaited
    bool Flag_Pattern = false;    ///< the next Start sends the test-pattern frame
    bool Flag_32k_Teil2 = false;  ///< the second half of a 32k capture is awaited
    bool Flag_Messung = false;    ///< Stop was pressed in auto mode: the next data are not read
};
