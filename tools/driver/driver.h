// The headless driver: runs the real program without a window (see driver.cpp).
#pragma once
