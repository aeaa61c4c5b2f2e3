// The picture files the program reads, as one list: the folder scan of the slide show, its
// file dialogs and veloxa-render all take it from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Every extension a picture file may have (lower case, without the dot): the kinds the
// picture container registers itself (JPEG, BMP, ICO, PNG, the metafiles), then every other
// format the installed Qt image readers read (GIF, WebP, TIFF, … where their plug-ins are
// installed), in alphabetical order.
std::vector<std::string> PictureFileExtensions();

// The raster formats Qt's image readers read here, by extension (lower case).
std::vector<std::string> ImageReaderExtensions();

// True when the file name ends in one of the picture extensions, in any letter case.
bool IsPictureFileName(std::string_view name);

// A filter for Qt's file dialogs: all picture files (each extension in lower and upper case,
// as file names here are case-sensitive), then all files.
std::string PictureFileFilter();

}  // namespace vx
