/* calvora/api.h: export marking shared by the calvora headers.
 *
 * Every export is declared on one line that begins with CALVORA_API; the
 * build reads these lines to make the library's export table, so a name is
 * written once, here in the headers. */
#ifndef CALVORA_API_H
#define CALVORA_API_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(CALVORA_BUILDING)
#    define CALVORA_API __declspec(dllexport)
#  else
#    define CALVORA_API __declspec(dllimport)
#  endif
#else
#  define CALVORA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define CALVORA_BEGIN_DECLS extern "C" {
#  define CALVORA_END_DECLS }
#else
#  define CALVORA_BEGIN_DECLS
#  define CALVORA_END_DECLS
#endif

#endif
