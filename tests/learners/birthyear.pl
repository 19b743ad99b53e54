$| = 1;
print "Quel est ton age bro\n";
my $age = <STDIN>;
printf "Tu es nee en :%d", 2017 - $age;
