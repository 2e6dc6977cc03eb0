#include "ui/bars/XCloudBar.h"

XCloudBar::XCloudBar() : m_worker(std::make_shared<Worker>()) {}
