/*
 * Ties GLib resources to C++ scopes, so that an early return releases them too. The deleters serve
 * the unique_ptr aliases, GErrorHolder does the same for error out-parameters, and destroy_owned
 * covers the other direction, where GLib is the one holding a C++ object.
 */
#pragma once

// Owning wrappers for GLib/GObject resources.

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace veltrium {

// unique_ptr calls its deleter for non-null pointers only, so the deleters here need no null
// check.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
// Frees the strings along with the array, so an element must not be freed or kept on its own.
struct GStrvFree {
    void operator()(gchar** strv) const { g_strfreev(strv); }
};
struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

struct GVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GUriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

// Deleter that calls a C release function: GPtr<WebKitUserScript, webkit_user_script_unref>.
template <auto Release>
struct ReleaseWith {
    // The resource type is deduced at the call, so the release function is the only thing a user
    // has to name.
    template <typename T>
    void operator()(T* resource) const {
        Release(resource);
    }
};

// Gives up one reference at the end, so wrap only a pointer whose reference is owned; for a
// borrowed one use retain.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
template <typename T, auto Release>
using GPtr = std::unique_ptr<T, ReleaseWith<Release>>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GUriPtr = std::unique_ptr<GUri, GUriUnref>;

// Out-parameter helper: `GErrorHolder error; f(..., error.out()); if (error) ...`.
class GErrorHolder {
public:
    // GLib expects the location to be null before a call that may set an error, so do not reuse a
    // holder that already has one.
    GError** out() { return &raw_; }
    explicit operator bool() const { return raw_ != nullptr; }
    std::string message() const { return raw_ != nullptr ? raw_->message : ""; }
    ~GErrorHolder() {
        if (raw_ != nullptr) g_error_free(raw_);
    }
    GErrorHolder() = default;
    // A copy would free the same error twice.
    GErrorHolder(const GErrorHolder&) = delete;
    GErrorHolder& operator=(const GErrorHolder&) = delete;

private:
    GError* raw_ = nullptr;
};

// Takes a new reference; for borrowed pointers that must be kept.
template <typename T>
GObjectPtr<T> retain(T* object) {
    // The caller's own reference is left as it was. The object must not be null.
    return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

// GDestroyNotify for data handed to GLib with std::unique_ptr<T>::release().
template <typename T>
void destroy_owned(gpointer data) {
    // The local's destructor deletes the object. T must be the very type that was released, as
    // gpointer carries none.
    std::unique_ptr<T> owned(static_cast<T*>(data));
}

}  // namespace veltrium
