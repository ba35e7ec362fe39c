// SPDX-License-Identifier: GPL-3.0-or-later
// Ownership wrappers for the Cairo, Pango and GLib objects of the text
// rasteriser. Private: only .cpp files of engine/render/overlay include it.
#pragma once

#include <cairo.h>
#include <glib-object.h>
#include <pango/pangocairo.h>

#include <memory>

namespace slideengine::pangocairo {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FontOptionsFree {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct FontDescriptionFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct LayoutIterFree {
    void operator()(PangoLayoutIter* i) const { pango_layout_iter_free(i); }
};
struct GlyphStringFree {
    void operator()(PangoGlyphString* g) const { pango_glyph_string_free(g); }
};
struct GFree {
    void operator()(void* p) const { g_free(p); }
};
// Any GObject we hold a reference to (font maps, contexts, layouts).
struct ObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Cairo = std::unique_ptr<cairo_t, CairoFree>;
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsFree>;
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
using LayoutIter = std::unique_ptr<PangoLayoutIter, LayoutIterFree>;
using GlyphString = std::unique_ptr<PangoGlyphString, GlyphStringFree>;
using GString = std::unique_ptr<char, GFree>;
template <typename T> using Object = std::unique_ptr<T, ObjectUnref>;

} // namespace slideengine::pangocairo
