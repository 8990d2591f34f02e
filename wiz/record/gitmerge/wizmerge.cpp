/*
 * Exports the three-way merge and the unified diff over libgit2's in-memory file functions, behind
 * a plain C interface so the wizard can find them with dlsym. Each entry point clears its outputs
 * and presets *error before any work, starts the library through initialised(), then copies the
 * library's result into a malloc'd buffer that wiz_merge_free releases, so the caller never frees
 * memory the library owns.
 */
#include "wizmerge.h"

#include <cstdlib>
#include <cstring>
#include <git2.h>

// The library counts its initialisations; the module is never unloaded while
// the wizard runs, so one is enough and is never undone.
static bool initialised()
{
    static bool done = false;
    // git_libgit2_init returns the new count of initialisations or a negative error; after a
    // failure done stays false and the next call tries again.
    if (!done && git_libgit2_init() > 0)
        done = true;
    return done;
}

extern "C" WIZ_MERGE_EXPORT int wiz_merge(const struct wiz_merge_input *input, char **out,
    size_t *out_size, int *conflicts, const char **error)
{
    *out = nullptr;
    *out_size = 0;
    *conflicts = 0;
    *error = "the merge library cannot be started";
    if (!initialised())
        return -1;

    // Each init call sets the struct's version and defaults, so only the pointer and size need
    // filling here.
    git_merge_file_input base, ours, theirs;
    git_merge_file_input_init(&base, GIT_MERGE_FILE_INPUT_VERSION);
    git_merge_file_input_init(&ours, GIT_MERGE_FILE_INPUT_VERSION);
    git_merge_file_input_init(&theirs, GIT_MERGE_FILE_INPUT_VERSION);
    base.ptr = input->base;
    base.size = input->base_size;
    ours.ptr = input->ours;
    ours.size = input->ours_size;
    theirs.ptr = input->theirs;
    theirs.size = input->theirs_size;

    git_merge_file_options options;
    git_merge_file_options_init(&options, GIT_MERGE_FILE_OPTIONS_VERSION);
    options.our_label = input->ours_label;
    options.ancestor_label = input->base_label;
    options.their_label = input->theirs_label;
    // Diff3 style puts the base text between the two sides of each conflict, each part headed by
    // its label.
    options.flags = GIT_MERGE_FILE_STYLE_DIFF3;
    options.favor = input->favor == WIZ_MERGE_OURS ? GIT_MERGE_FILE_FAVOR_OURS
        : input->favor == WIZ_MERGE_THEIRS         ? GIT_MERGE_FILE_FAVOR_THEIRS
                                                   : GIT_MERGE_FILE_FAVOR_NORMAL;

    git_merge_file_result result;
    std::memset(&result, 0, sizeof result);
    if (git_merge_file(&result, &base, &ours, &theirs, &options) < 0) {
        *error = "the merge failed";
        return -1;
    }
    // Binary input comes back as not automergeable without any content.
    if (!result.ptr) {
        git_merge_file_result_free(&result);
        return 1;
    }
    *out = static_cast<char *>(std::malloc(result.len ? result.len : 1));
    if (!*out) {
        git_merge_file_result_free(&result);
        *error = "out of memory";
        return -1;
    }
    std::memcpy(*out, result.ptr, result.len);
    *out_size = result.len;
    *conflicts = !result.automergeable;
    git_merge_file_result_free(&result);
    return 0;
}

extern "C" WIZ_MERGE_EXPORT int wiz_diff(const char *old_text, size_t old_size,
    const char *old_label, const char *new_text, size_t new_size, const char *new_label, char **out,
    size_t *out_size, const char **error)
{
    *out = nullptr;
    *out_size = 0;
    *error = "the merge library cannot be started";
    if (!initialised())
        return -1;
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    options.context_lines = 3;
    git_patch *patch = nullptr;
    if (git_patch_from_buffers(
            &patch, old_text, old_size, old_label, new_text, new_size, new_label, &options)
        < 0) {
        *error = "the difference cannot be made";
        return -1;
    }
    // Zeroed, the buffer is allocated by git_patch_to_buf itself.
    git_buf text = { nullptr, 0, 0 };
    const int made = git_patch_to_buf(&text, patch);
    // The patch can go before the result is checked: the text, if made, is held in its own buffer.
    git_patch_free(patch);
    if (made < 0) {
        *error = "the difference cannot be made";
        return -1;
    }
    *out = static_cast<char *>(std::malloc(text.size ? text.size : 1));
    if (!*out) {
        git_buf_dispose(&text);
        *error = "out of memory";
        return -1;
    }
    std::memcpy(*out, text.ptr, text.size);
    *out_size = text.size;
    git_buf_dispose(&text);
    return 0;
}

extern "C" WIZ_MERGE_EXPORT void wiz_merge_free(char *out)
{
    std::free(out);
}
