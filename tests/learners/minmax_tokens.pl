$| = 1;
my @tokens;
sub next_number {
  while (!@tokens) {
    my $line = <STDIN>;
    exit 1 unless defined $line;
    push @tokens, split ' ', $line;
  }
  return shift @tokens;
}
my ($max, $min);
for my $i (0 .. 9) {
  print "Entrez le nombre :$i\n";
  my $n = next_number();
  $max = $n if $i == 0 || $n > $max;
  $min = $n if $i == 0 || $n < $min;
}
print "Max :$max\nMin :$min\n";
