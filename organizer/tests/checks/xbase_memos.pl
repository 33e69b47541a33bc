# Dumps the memos of tables as Perl's XBase reads them: one line per record
# in file order, its deletion flag and its memo fields escaped.
use strict;
use warnings;
use XBase;

sub esc {
    my ($s) = @_;
    return "null" if !defined $s || $s eq "";
    return join "", map { my $c = ord $_; ($c >= 32 && $c < 127 && $_ !~ /[|\\<]/) ? $_ : "<$c>" } split //, $s;
}

for my $path (@ARGV) {
    my $table = XBase->new(name => $path) or die XBase->errstr;
    my @names = $table->field_names;
    my @types = $table->field_types;
    my @memo = grep { $types[$_] eq 'M' } 0 .. $#names;
    my $count = $table->last_record + 1;
    my ($base) = $path =~ m{([^/]+)$};
    print "$base count=$count\n";
    for my $i (0 .. $table->last_record) {
        my ($deleted, @values) = $table->get_record($i);
        die "$path record $i: " . $table->errstr unless defined $deleted;
        print(($deleted ? "D" : "L") . join("", map { "|$names[$_]=" . esc($values[$_]) } @memo) . "\n");
    }
    $table->close;
}
