#pragma once
// The scan page's rule for video names. It includes nothing of Qt, so that a program that needs only
// the rule (the search benchmark's lister) links none of the page's widgets.
#include <string>

class CVideoNames {
public:
    // Whether a path names a video file: the four patterns, in this order, on the whole path.
    static bool IsVideoPath(const std::string& strPath);
};
