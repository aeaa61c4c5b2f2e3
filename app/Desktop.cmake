# The show's manners on the desktop: in full screen a cursor that hides while the mouse is
# still, a hint on how to leave, a caption, the choice of screen; and the screensaver held
# off while a show runs. A library of its own, linked into the windows' library.
add_library(vx_desktop STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FullScreenCursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FullScreenHint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverlayLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShowCaption.cpp
)
target_link_libraries(vx_desktop PUBLIC Qt6::Widgets vx_screensaver)
target_link_libraries(vx_app PUBLIC vx_desktop)
