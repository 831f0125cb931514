// The test panel's own texts for answer words, as shown in LabelTranslation.
#ifndef BEXIL_TESTPANEL_ANSWER_TEXT_H
#define BEXIL_TESTPANEL_ANSWER_TEXT_H

#include <cstdint>

#include <wx/string.h>

// The text of an answer word; empty for a word the panel has no text for.
wxString AnswerText(uint32_t word);

#endif
