// The memory peer of gui_demo: the least an SDL2 and cairo program needs to show one full-screen
// frame. It opens a full-screen window with SDL's software framebuffer (as the terminal's host
// does), draws a gradient, a bar and a line of text into the framebuffer through cairo, presents
// it and waits until it is ended, so that its resident memory can be read.
#include <SDL.h>
#include <cairo.h>

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? SDL_atoi(argv[1]) : 5;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, mode.w, mode.h, SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888) return 1;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                                   CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, target->h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.97, 0.84, 0.75);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 1, 1, 1);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 0.24, 0.24, 0.24);
    cairo_rectangle(cr, 0, 0, target->w, 90);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 32);
    cairo_move_to(cr, 40, 56);
    cairo_show_text(cr, "Terminal");
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    SDL_UpdateWindowSurface(window);
    const Uint32 end = SDL_GetTicks() + Uint32(seconds) * 1000;
    SDL_Event e;
    while (SDL_GetTicks() < end)
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) break;
    cairo_surface_destroy(surface);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
