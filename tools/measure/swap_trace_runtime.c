/* The calls one SwapBuffers makes, for tools/measure/swap_trace.sh: linked
 * into a build whose layer is compiled with -finstrument-functions, it writes
 * every function entered and left on the thread of a SwapBuffers, from its
 * entry to its return, to the file QUORVAX_TRACE_OUT. QUORVAX_TRACE_ENTRY is
 * SwapBuffers' offset in the program (from nm), QUORVAX_TRACE_SWAPS how many
 * swaps to write (300 unless set). Offsets are from the program's start, so
 * that nm and addr2line name them. Compiled without the instrumentation. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern char __executable_start;

static FILE* trace_out;
static uintptr_t trace_entry;
static long trace_swapsLeft = -1;
static __thread int trace_inSwap;

static void trace_start(void) {
    const char* out = getenv("QUORVAX_TRACE_OUT");
    const char* entry = getenv("QUORVAX_TRACE_ENTRY");
    const char* swaps = getenv("QUORVAX_TRACE_SWAPS");
    trace_swapsLeft = swaps ? atol(swaps) : 300;
    if (out && entry) {
        trace_entry = (uintptr_t)strtoull(entry, NULL, 0);
        trace_out = fopen(out, "w");
    }
    if (!trace_out) {
        trace_swapsLeft = 0;
    }
}

static uintptr_t trace_offset(void* function) {
    return (uintptr_t)function - (uintptr_t)&__executable_start;
}

void __cyg_profile_func_enter(void* function, void* caller) {
    (void)caller;
    if (trace_swapsLeft < 0) {
        trace_start();
    }
    uintptr_t at = trace_offset(function);
    if (!trace_inSwap) {
        if (at != trace_entry || trace_swapsLeft <= 0) {
            return;
        }
        trace_inSwap = 1;
        --trace_swapsLeft;
        fputs("S\n", trace_out);
    }
    fprintf(trace_out, "E %lx\n", (unsigned long)at);
}

void __cyg_profile_func_exit(void* function, void* caller) {
    (void)caller;
    if (!trace_inSwap) {
        return;
    }
    uintptr_t at = trace_offset(function);
    fprintf(trace_out, "X %lx\n", (unsigned long)at);
    if (at == trace_entry) {
        trace_inSwap = 0;
        fputs("Z\n", trace_out);
        fflush(trace_out);
    }
}
