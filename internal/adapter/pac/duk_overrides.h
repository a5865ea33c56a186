/* Our settings for the PAC engine, put in place of the override line of its
 * shipped configuration. The hooks are defined in engine.cpp; they find the
 * evaluation through the heap's user data. */
#ifndef VANTREL_ADAPTER_PAC_DUK_OVERRIDES_H
#define VANTREL_ADAPTER_PAC_DUK_OVERRIDES_H

namespace vantrel::adapter::pac::engine_hooks {
double Now(void* udata);
double Random(void* udata);
bool Stopped(void* udata);
long CallstackLimit(void* udata);
}  // namespace vantrel::adapter::pac::engine_hooks

/* The evaluation's clock and fixed random source. */
#define DUK_USE_DATE_GET_NOW(thr) ::vantrel::adapter::pac::engine_hooks::Now((thr)->heap->heap_udata)
#undef DUK_USE_GET_RANDOM_DOUBLE
#define DUK_USE_GET_RANDOM_DOUBLE(udata) ::vantrel::adapter::pac::engine_hooks::Random(udata)

/* Stopping from another thread: a stop once set keeps throwing, so a script's
 * try/catch cannot swallow it. */
#define DUK_USE_INTERRUPT_COUNTER
#undef DUK_USE_EXEC_TIMEOUT_CHECK
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) ::vantrel::adapter::pac::engine_hooks::Stopped(udata)

/* Instructions between two looks at the stop: a few hundred microseconds of
 * plain script at most, where the engine's own period is milliseconds. */
#define VANTREL_DUK_INTERRUPT_PERIOD (16L * 1024L)

/* The stop as the long built-ins and the regular expression engine test it
 * (the changes the build makes to the engine's source): once set, they throw
 * as the interrupt does, and the interrupt keeps throwing until the script
 * has unwound. The _EVERY form looks once in 1024 steps of a counter. */
#define VANTREL_DUK_CHECK_STOP(thr)                                                   \
  do {                                                                                \
    if (::vantrel::adapter::pac::engine_hooks::Stopped((thr)->heap->heap_udata)) {    \
      DUK_ERROR_RANGE((thr), "execution timeout");                                    \
    }                                                                                 \
  } while (0)
#define VANTREL_DUK_CHECK_STOP_EVERY(thr, counter) \
  do {                                             \
    if (((counter) & 1023U) == 0) {                \
      VANTREL_DUK_CHECK_STOP(thr);                 \
    }                                              \
  } while (0)

/* The call-stack limit comes with each request. */
#undef DUK_USE_CALLSTACK_LIMIT
#define DUK_USE_CALLSTACK_LIMIT ::vantrel::adapter::pac::engine_hooks::CallstackLimit((thr)->heap->heap_udata)

/* Errors unwind as C++ exceptions, so our natives' destructors run. */
#define DUK_USE_CPP_EXCEPTIONS

/* Endless tail recursion would otherwise run until the time limit instead of
 * meeting the call-stack limit. */
#undef DUK_USE_TAILCALL

#endif
