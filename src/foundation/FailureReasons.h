#pragma once
// Why a file could not be read or written, worded for the user as a model
// text (code page 850): the detail that goes with a load's or save's message.
#include <string>

namespace vivure {

// The open error of a file stream (FileStream::OpenError): our own words for
// the usual cases, the system's for the rest; empty for 0.
std::string ReasonOfFailedOpen(int openError);
// The system's error of a failed save step; empty for 0.
std::string ReasonOfFailedSave(int error);
// The system's own text of an error number, in the user's language where
// the system has it.
std::string SystemErrorText(int error);

}  // namespace vivure
