/* norvale.h: the public interface of libnorvale, ISO 286 limits and fits.
 *
 * Sizes in millimetres, results in micrometres; texts are NUL-terminated. */
#ifndef NORVALE_H
#define NORVALE_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(NORVALE_BUILDING)
#    define NORVALE_API __declspec(dllexport)
#  else
#    define NORVALE_API __declspec(dllimport)
#  endif
#else
#  define NORVALE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
