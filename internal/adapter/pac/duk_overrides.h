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

/* The call-stack limit comes with each request. */
#undef DUK_USE_CALLSTACK_LIMIT
#define DUK_USE_CALLSTACK_LIMIT ::vantrel::adapter::pac::engine_hooks::CallstackLimit((thr)->heap->heap_udata)

/* Errors unwind as C++ exceptions, so our natives' destructors run. */
#define DUK_USE_CPP_EXCEPTIONS

/* Endless tail recursion would otherwise run until the time limit instead of
 * meeting the call-stack limit. */
#undef DUK_USE_TAILCALL

#endif
