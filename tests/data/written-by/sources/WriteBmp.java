// Run by make-corpus.sh with java WriteBmp.java in the output folder: the 8 x 4 picture of
// gimp.scm (white, with red, green, blue, black and mid grey at x = 1 ... 5 of the top row)
// written by ImageIO from 16-bit images, 5-6-5 and 5-5-5.
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

public class WriteBmp {
  public static void main(String[] args) throws Exception {
    int[][] kinds = {{BufferedImage.TYPE_USHORT_565_RGB, 565}, {BufferedImage.TYPE_USHORT_555_RGB, 555}};
    int[] top = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x808080, 0xFFFFFF, 0xFFFFFF};
    for (int[] kind : kinds) {
      BufferedImage image = new BufferedImage(8, 4, kind[0]);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) image.setRGB(x, y, y == 0 ? top[x] : 0xFFFFFF);
      if (!ImageIO.write(image, "bmp", new File("java-" + kind[1] + ".bmp")))
        throw new Exception("ImageIO has no BMP writer for this image");
    }
  }
}
