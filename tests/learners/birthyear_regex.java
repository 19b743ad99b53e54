import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

// Not public, so that its file may have any name, as learners' files do.
class Birthyear {
    public static void main(String[] args) throws Exception {
        System.out.println("Quel est ton age bro");
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
        Matcher number = Pattern.compile("\\s*([+-]?\\d+)").matcher(in.readLine());
        number.lookingAt();
        int age = Integer.parseInt(number.group(1));
        System.out.print("Tu es nee en :" + (2017 - age));  // int wraps around, as C++'s does
    }
}
