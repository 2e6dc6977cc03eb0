#include "document/PageImage.h"

#include <atomic>

namespace {

std::atomic<int> g_lastImageNumber {0};

} // namespace

PageImage::PageImage() : number(++g_lastImageNumber) {}
