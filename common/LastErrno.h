#pragma once
// The reason the system call that just failed gives: errno, or EIO should it
// say nothing (a call that fails without setting errno must still be reported
// as a failure). Reads errno only; call it before anything else can change it.
// Windows' counterpart is LastErrorAsErrno (WideText.h).
int LastErrno();
