// Typing, Backspace and Delete, filling a selection, and the change callback.
#include <gtest/gtest.h>

#include "EditorInFrame.h"

namespace {
// A 16-byte memory of one-byte words, 0x10 0x11 ... 0x1F, all on one line.
class HexEditEditing : public EditorInFrame {
  protected:
    // The runner calls this once before a test body, and the table-driven tests call it again for
    // each case, so that every case starts from a new editor holding the same sixteen bytes.
    void SetUp() override {
        MakeEditor(16, 1, 70, 5);
        for (int i = 0; i < 16; ++i)
            editor->buffer[static_cast<std::size_t>(i)] = static_cast<unsigned char>(0x10 + i);
        editor->changeContext = &changes;
        editor->changeCallback = CountChanges;
        editor->notifyChange = true;
    }
    // SetUp does not reset this count, so a loop that calls SetUp for each case has to zero it
    // itself.
    int changes = 0;
};

// One editing case. Positions count nibbles, two to a byte with the high one even: 4 is the high
// digit of byte 2, and 31 the low digit of byte 15, the last position there is.
struct EditCase {
    const char* what;
    bool hexArea;
    int start;  // nibble
    std::vector<int> keys;
    int first;  // first byte to compare
    // The length also sets how many bytes are compared, so listing a neighbour checks that the
    // edit left it alone.
    std::vector<unsigned char> bytes;
    int cursor;
};
}  // namespace

TEST_F(HexEditEditing, TypingOverwritesAtTheCursorAndMovesOn) {
    // A digit replaces one nibble and moves on by one: 'f' at nibble 3 turns 0x11 into 0x1F and
    // leads to 4. A character replaces the whole byte, even from its low nibble, and moves to the
    // start of the next: 11 leads to 12. At the end the cursor stays put, so each further key
    // overwrites the same place.
    const EditCase cases[] = {
        {"a digit into the high nibble", true, 0, {'A'}, 0, {0xA0, 0x11}, 1},
        {"two digits fill a byte", true, 0, {'A', 'b'}, 0, {0xAB, 0x11}, 2},
        {"a digit into the low nibble", true, 3, {'f'}, 1, {0x1F, 0x12}, 4},
        {"not a digit", true, 2, {'G'}, 0, {0x10, 0x11, 0x12}, 2},
        {"digits at the last nibble: the last one stays", true, 31, {'1', '2'}, 15, {0x12}, 31},
        {"a character", false, 10, {'a'}, 4, {0x14, 0x61, 0x16}, 12},
        {"a character on the low nibble's byte", false, 11, {'a'}, 5, {0x61, 0x16}, 12},
        {"characters at the last byte: the last one stays", false, 30, {'x', 'y'}, 15, {'y'}, 30},
        {"a blank in the hexadecimal area", true, 0, {' '}, 0, {0x10}, 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GoTo(c.start);
        if (!c.hexArea) UseCharacterArea();
        // Zeroed after the positioning, so that only the keys of the case are counted.
        changes = 0;
        for (int key : c.keys) Key(key);
        EXPECT_EQ(Bytes(c.first, static_cast<int>(c.bytes.size())), c.bytes);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        // This includes keys that alter no byte, such as 'G' or a blank in the hexadecimal area.
        EXPECT_EQ(changes, static_cast<int>(c.keys.size())) << "the callback runs for every typed key";
        EXPECT_EQ(editor->SelectionAnchor(), editor->Cursor());
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditEditing, BackspaceAndDeleteZeroWhatIsUnderTheCursor) {
    // Both keys clear the place under the cursor and differ only in the direction they move
    // afterwards. Backspace at nibble 4 turns 0x12 into 0x02 and goes to 3; two Deletes from there
    // clear both digits and end at 6. In the character area the whole byte is cleared and the
    // cursor moves by two nibbles.
    const EditCase cases[] = {
        {"Backspace on a low nibble", true, 5, {WXK_BACK}, 2, {0x10, 0x13}, 4},
        {"Backspace on a high nibble", true, 4, {WXK_BACK}, 2, {0x02, 0x13}, 3},
        {"Backspace at the start", true, 0, {WXK_BACK, WXK_BACK}, 0, {0x00, 0x11}, 0},
        {"Delete moves forward", true, 4, {WXK_DELETE, WXK_NUMPAD_DELETE}, 2, {0x00, 0x13}, 6},
        {"Delete at the last nibble", true, 31, {WXK_DELETE}, 15, {0x10}, 31},
        {"Backspace on a character", false, 10, {WXK_BACK}, 4, {0x14, 0x00, 0x16}, 8},
        {"Backspace on the first character", false, 0, {WXK_BACK}, 0, {0x00, 0x11}, 0},
        {"Delete on a character", false, 10, {WXK_DELETE}, 4, {0x14, 0x00, 0x16}, 12},
        {"Delete on the last character", false, 30, {WXK_DELETE}, 14, {0x1E, 0x00}, 30},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GoTo(c.start);
        if (!c.hexArea) UseCharacterArea();
        changes = 0;
        for (int key : c.keys) Key(key);
        EXPECT_EQ(Bytes(c.first, static_cast<int>(c.bytes.size())), c.bytes);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        EXPECT_EQ(changes, static_cast<int>(c.keys.size()));
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditEditing, KeysFillASelectionAndLeaveItInPlace) {
    // A digit goes into both nibbles of each selected byte, so '7' gives 0x77, while a character
    // fills each byte with its code.
    const struct {
        const char* what;
        bool hexArea;
        int key;
        unsigned char fill;
    } cases[] = {
        {"a digit", true, '7', 0x77},
        {"a character", false, 'k', 0x6B},
        {"Delete in the hexadecimal area", true, WXK_DELETE, 0x00},
        {"Backspace in the character area", false, WXK_BACK, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.hexArea) UseCharacterArea();
        SelectBytes(2, 5);
        // Taken before the key, so the checks below compare the selection with itself and not with
        // fixed positions.
        const int cursor = editor->Cursor(), anchor = editor->SelectionAnchor(), end = editor->SelectionEnd();
        Key(c.key);
        // Bytes 1 and 6 border the selection and must keep their values.
        EXPECT_EQ(Bytes(0, 7),
                  (std::vector<unsigned char>{0x10, 0x11, c.fill, c.fill, c.fill, c.fill, 0x16}));
        EXPECT_TRUE(editor->Selecting());
        EXPECT_EQ(editor->Cursor(), cursor);
        EXPECT_EQ(editor->SelectionAnchor(), anchor);
        EXPECT_EQ(editor->SelectionEnd(), end);
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditEditing, EnteredTextRepeatsOverASelection) {
    // Digits are laid down nibble by nibble and start over when used up: 123 runs on as 12 31 23
    // 12 31. Characters that are not hexadecimal digits are skipped, and digits beyond the
    // selection's end are dropped.
    const struct {
        const char* what;
        bool hexArea;
        const char* text;
        std::vector<unsigned char> bytes;  // bytes 0 to 4
    } cases[] = {
        {"three digits over five bytes", true, "123", {0x12, 0x31, 0x23, 0x12, 0x31}},
        {"digits among other characters", true, "z1-2 3", {0x12, 0x31, 0x23, 0x12, 0x31}},
        {"more digits than bytes", true, "0123456789abcdef", {0x01, 0x23, 0x45, 0x67, 0x89}},
        {"two characters", false, "ab", {'a', 'b', 'a', 'b', 'a'}},
        {"an escaped byte and a character", false, "\\xFFz", {0xFF, 'z', 0xFF, 'z', 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.hexArea) UseCharacterArea();
        SelectBytes(0, 4);
        editor->EnterText(c.text, false);
        // The sixth byte, 0x15, lies just past the selection and shows that the repeating stops
        // there.
        EXPECT_EQ(Bytes(0, 6), (std::vector<unsigned char>{c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3],
                                                           c.bytes[4], 0x15}));
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditEditing, TheCallbackRunsOnlyWhenEnabled) {
    // Switching the notification off silences the callback only; the typed digits still reach the
    // buffer.
    editor->notifyChange = false;
    Type("12");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(editor->buffer[0], 0x12);
    editor->notifyChange = true;
    Key(WXK_RIGHT);
    Key(WXK_TAB);
    EXPECT_EQ(changes, 0) << "moves and Tab change nothing";
    Key(WXK_BACK);
    EXPECT_EQ(changes, 1);
}

TEST_F(HexEditEditing, TheOwnerMayRewriteTheBufferFromTheCallback) {
    // As the device does: read the edit, change the buffer, draw again.
    struct Owner {
        HexEdit* editor;
        int calls = 0;
    } owner{editor};
    // The context is a plain pointer to a local, so the owner has to outlive every edit made here.
    editor->changeContext = &owner;
    editor->changeCallback = [](void* context) {
        auto* o = static_cast<Owner*>(context);
        ++o->calls;
        // Byte 15 can only end up as 0x40 if the typed digit is already stored when the callback
        // runs.
        o->editor->buffer[15] = o->editor->buffer[0];
        o->editor->Redraw();
    };
    Type("4");
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(editor->buffer[0], 0x40);
    EXPECT_EQ(editor->buffer[15], 0x40);
    EXPECT_EQ(editor->Cursor(), 1) << "the owner's rewrite leaves the cursor alone";
}
