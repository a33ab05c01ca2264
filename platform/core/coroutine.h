// The coroutine names the game uses, from whichever header the standard library has: libc++ 13, which the
// web build compiles against, still keeps them in <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace eh::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eh::co
#else
#include <experimental/coroutine>
namespace eh::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eh::co
#endif
