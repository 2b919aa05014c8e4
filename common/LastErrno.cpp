/*
 * Maps an errno of 0 to EIO, so callers never get 0.
 */
#include "LastErrno.h"

#include <cerrno>

int LastErrno()
{
    return errno != 0 ? errno : EIO;
}
