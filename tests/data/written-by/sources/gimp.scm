; Run by make-corpus.sh with gimp-console -i -b - in the output folder.
; An 8 x 4 picture: white, with red, green, blue, black and mid grey (128) at x = 1 ... 5 of
; the top row, saved as 5-6-5 and as 5-5-5 bitfield BMPs.
(let* ((image (car (gimp-image-new 8 4 RGB)))
       (layer (car (gimp-layer-new image 8 4 RGB-IMAGE "paint" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 0)
  (gimp-context-set-foreground '(255 255 255))
  (gimp-drawable-fill layer FILL-FOREGROUND)
  (gimp-drawable-set-pixel layer 1 0 3 #(255 0 0))
  (gimp-drawable-set-pixel layer 2 0 3 #(0 255 0))
  (gimp-drawable-set-pixel layer 3 0 3 #(0 0 255))
  (gimp-drawable-set-pixel layer 4 0 3 #(0 0 0))
  (gimp-drawable-set-pixel layer 5 0 3 #(128 128 128))
  ; rgb-format 0 is R5 G6 B5, 2 is X1 R5 G5 B5.
  (file-bmp-save2 RUN-NONINTERACTIVE image layer "gimp-565.bmp" "gimp-565.bmp" 0 0 0)
  (file-bmp-save2 RUN-NONINTERACTIVE image layer "gimp-555.bmp" "gimp-555.bmp" 0 0 2))
; A 16 x 16 icon: transparent, with an opaque red square from (4, 4) to (11, 11) and a blue
; row at half opacity along y = 13.
(let* ((image (car (gimp-image-new 16 16 RGB)))
       (layer (car (gimp-layer-new image 16 16 RGBA-IMAGE "icon" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer image layer 0 0)
  (gimp-drawable-fill layer FILL-TRANSPARENT)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 4 4 8 8)
  (gimp-context-set-foreground '(255 0 0))
  (gimp-drawable-edit-fill layer FILL-FOREGROUND)
  (gimp-selection-none image)
  (let loop ((x 4))
    (when (< x 12)
      (gimp-drawable-set-pixel layer x 13 4 #(0 0 255 128))
      (loop (+ x 1))))
  (file-ico-save RUN-NONINTERACTIVE image layer "gimp-icon.ico" "gimp-icon.ico"))
(gimp-quit 0)
