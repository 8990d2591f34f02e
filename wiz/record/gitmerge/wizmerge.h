#ifndef WIZMERGE_H
#define WIZMERGE_H

#include <stddef.h>

#define WIZ_MERGE_EXPORT __attribute__((visibility("default")))

// The three-way text merge, in a module of its own: the library behind it
// brings TLS, ssh and Kerberos libraries with it, which a plain run of the
// wizard has no use for. The wizard opens the module only when it merges.

#ifdef __cplusplus
extern "C" {
#endif

enum wiz_merge_favor {
    WIZ_MERGE_MARKERS = 0, // conflicting regions get diff3-style markers
    WIZ_MERGE_OURS = 1, // conflicting regions take "ours"
    WIZ_MERGE_THEIRS = 2, // conflicting regions take "theirs"
};

struct wiz_merge_input
{
    const char *base;
    size_t base_size;
    const char *ours;
    size_t ours_size;
    const char *theirs;
    size_t theirs_size;
    const char *ours_label;
    const char *base_label;
    const char *theirs_label;
    int favor; // enum wiz_merge_favor
};

// Merges the three texts. Returns 0 with *out (free it with wiz_merge_free)
// and *conflicts (1 when markers were written) set; 1 when the texts cannot be
// merged as text (binary); -1 on any other failure, with *error set to a
// static message.
typedef int (*wiz_merge_function)(const struct wiz_merge_input *input, char **out, size_t *out_size,
    int *conflicts, const char **error);
typedef void (*wiz_merge_free_function)(char *out);

// The unified difference of two texts, labelled, with three lines of
// context. Returns 0 with *out (free it with wiz_merge_free) set, -1 with
// *error set to a static message.
typedef int (*wiz_diff_function)(const char *old_text, size_t old_size, const char *old_label,
    const char *new_text, size_t new_size, const char *new_label, char **out, size_t *out_size,
    const char **error);

WIZ_MERGE_EXPORT int wiz_diff(const char *old_text, size_t old_size, const char *old_label,
    const char *new_text, size_t new_size, const char *new_label, char **out, size_t *out_size,
    const char **error);
WIZ_MERGE_EXPORT int wiz_merge(const struct wiz_merge_input *input, char **out, size_t *out_size,
    int *conflicts, const char **error);
WIZ_MERGE_EXPORT void wiz_merge_free(char *out);

#ifdef __cplusplus
}
#endif

#endif
